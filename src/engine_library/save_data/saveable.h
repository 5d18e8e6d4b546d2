// Objects that keep some of their fields in the save-data system:
//
//   void Streak::MarkFields(SaveFields& save) {
//     save("days", days);                          // the entry "<Id>.days"
//     save.Static("Uvro.Streak", "record", record);  // "Uvro.Streak.record", shared by all objects of the class
//   }
#pragma once

#include "engine/engine.h"

namespace BrondelEngine::SaveData {

// One marked field.
struct SaveAttribute {
  std::string Key;
  std::string declaringClass;  // of a static field only
  std::function<void(Json&)> read;
  std::function<void(const Data&)> write;  // throws, and leaves the field alone, when the value does not fit
};

// A field may be a UtcTime, or what a described field may be short of references. An empty optional is not stored.
class SaveFields {
 public:
  template <class T>
  void operator()(std::string key, T& value) {
    const auto write = [&value](const Data& data) { value = ReadAs<T>(data); };
    fields_.push_back({std::move(key), {}, Reader(&value, ValueTypeOf<T>()), write});
  }
  void operator()(std::string key, UtcTime& value);

  // The class's name has points between its namespaces, and a plus sign before a nested class.
  template <class T>
  void Static(std::string declaringClass, std::string key, T& value) {
    (*this)(std::move(key), value);
    fields_.back().declaringClass = std::move(declaringClass);
  }

  const std::vector<SaveAttribute>& All() const { return fields_; }

 private:
  static std::function<void(Json&)> Reader(void* value, const ValueType& type);
  std::vector<SaveAttribute> fields_;
};

// It must be owned by a shared_ptr: once saved or loaded, the system keeps it and saves it again at every sync.
class ISaveable : public std::enable_shared_from_this<ISaveable> {
 public:
  virtual ~ISaveable() = default;
  virtual std::string Id() const = 0;             // objects with one id share their entries
  virtual void MarkFields(SaveFields& save) = 0;  // a subclass also marks the instance fields that it inherits
};

}  // namespace BrondelEngine::SaveData
