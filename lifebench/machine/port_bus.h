// The I/O port bus: devices register byte-wide read and write handlers per
// port. A port nobody answers reads FFh and ignores writes.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace machine {

class PortBus {
 public:
  using Reader = std::function<uint8_t()>;
  using Writer = std::function<void(uint8_t)>;

  void Attach(uint16_t port, Reader reader, Writer writer) {
    ports_[port] = {std::move(reader), std::move(writer)};
  }
  void Detach(uint16_t port) { ports_.erase(port); }

  uint8_t In(uint16_t port) const {
    auto it = ports_.find(port);
    return it != ports_.end() && it->second.Read ? it->second.Read() : 0xFF;
  }
  void Out(uint16_t port, uint8_t value) const {
    auto it = ports_.find(port);
    if (it != ports_.end() && it->second.Write) it->second.Write(value);
  }

 private:
  struct Handlers {
    Reader Read;
    Writer Write;
  };
  std::unordered_map<uint16_t, Handlers> ports_;
};

}  // namespace machine
