/// @file
/// The I/O port bus: devices register byte-wide read and write handlers per
/// port. A port nobody answers reads FFh and ignores writes.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>

namespace lifebench::machine {

/// The ports of one machine.
class PortBus {
 public:
  /// A port's read and write handlers.
  /// @{
  using Reader = std::function<uint8_t()>;
  using Writer = std::function<void(uint8_t)>;
  /// @}

  /// A port's registration: destroying it takes its handlers off the bus,
  /// unless a later registration of the port has replaced them.
  class Handle {
   public:
    /// No registration.
    Handle() = default;
    /// Takes over `other`'s registration.
    /// @{
    Handle(Handle&& other) noexcept { *this = std::move(other); }
    Handle& operator=(Handle&& other) noexcept {
      if (this != &other) {
        Release();
        bus_ = std::exchange(other.bus_, nullptr);
        port_ = other.port_;
        id_ = other.id_;
      }
      return *this;
    }
    /// @}
    /// Takes its handlers off the bus (see above).
    ~Handle() { Release(); }

   private:
    /// The bus makes handles.
    friend class PortBus;
    Handle(PortBus* bus, uint16_t port, uint64_t id) : bus_(bus), port_(port), id_(id) {}
    void Release() {
      if (bus_ != nullptr) bus_->Detach(port_, id_);
      bus_ = nullptr;
    }
    PortBus* bus_ = nullptr;
    uint16_t port_ = 0;
    uint64_t id_ = 0;
  };

  /// A bus with no port answered.
  PortBus() = default;
  /// Not copyable: handles point back at their bus.
  /// @{
  PortBus(const PortBus&) = delete;
  PortBus& operator=(const PortBus&) = delete;
  /// @}

  /// Replaces whatever answered `port` until the handle goes.
  [[nodiscard]] Handle Attach(uint16_t port, Reader reader, Writer writer) {
    ports_[port] = {std::move(reader), std::move(writer), ++last_id_};
    return Handle(this, port, last_id_);
  }

  /// A byte in from `port`: FFh when nobody answers.
  uint8_t In(uint16_t port) const {
    auto it = ports_.find(port);
    return it != ports_.end() && it->second.Read ? it->second.Read() : 0xFF;
  }
  /// A byte out to `port`; ignored when nobody answers.
  void Out(uint16_t port, uint8_t value) const {
    auto it = ports_.find(port);
    if (it != ports_.end() && it->second.Write) it->second.Write(value);
  }

 private:
  void Detach(uint16_t port, uint64_t id) {
    auto it = ports_.find(port);
    if (it != ports_.end() && it->second.Id == id) ports_.erase(it);
  }

  struct Handlers {
    Reader Read;
    Writer Write;
    uint64_t Id;
  };
  std::unordered_map<uint16_t, Handlers> ports_;
  uint64_t last_id_ = 0;
};

}  // namespace lifebench::machine
