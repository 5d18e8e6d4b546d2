// The device's own idea of where it is. A desktop has none, which is what this base class says.
#pragma once

namespace Engine {

class LocationService {
 public:
  enum class Status { Stopped, Initializing, Running, Failed };
  struct Coordinates {
    double latitude = 0;
    double longitude = 0;
  };

  virtual ~LocationService() = default;
  virtual bool IsEnabledByUser() const { return false; }
  virtual void Start() {}
  virtual void Stop() {}
  virtual Status CurrentStatus() const { return Status::Stopped; }
  virtual Coordinates LastKnown() const { return {}; }
};

}  // namespace Engine
