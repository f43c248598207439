/// @file
/// The graphics module's start-up, run by the run-time system before the
/// program's main body.
#pragma once

namespace graphics {

/// Hooks the exit-procedure chain, takes the polygon fill's edge table from
/// the heap (an exhausted heap stops the program with run-time error 203)
/// and makes VideoSelector. Pass it to machine::RuntimeSystem::Run() after
/// pmode::Startup; its exit procedure gives the table back.
void Startup();

}  // namespace graphics
