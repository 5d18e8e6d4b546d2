/*
 * Reads and writes small secrets through libsecret without holding up the caller. SecretKeyring
 * turns each request into a task on a detached thread, which waits for the request before it and
 * then calls ReadItem or WriteItem. Those block, and reach the library through the function
 * pointers in SecretLibrary. NullKeyring answers at once from a map instead.
 */
#include "engine/backends/keyring.h"

#include <dlfcn.h>
#include <libsecret/secret.h>

#include <chrono>
#include <future>
#include <thread>

#include "engine/core/workers.h"

namespace Engine {

namespace {

constexpr std::chrono::seconds kWaitAtQuit{1};

// libsecret brings GLib with it, and most players never store anything, so it is loaded on first use.
struct SecretLibrary {
  // Has to stay the first member: the initialisers below run in order of declaration and look
  // their functions up in it.
  void* library = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
  decltype(&secret_password_lookup_sync) lookup = Find<decltype(lookup)>("secret_password_lookup_sync");
  decltype(&secret_password_store_sync) store = Find<decltype(store)>("secret_password_store_sync");
  decltype(&secret_password_clear_sync) clear = Find<decltype(clear)>("secret_password_clear_sync");
  decltype(&secret_password_free) freePassword = Find<decltype(freePassword)>("secret_password_free");
  decltype(&g_error_free) freeError = Find<decltype(freeError)>("g_error_free");

  template <class Function>
  Function Find(const char* name) const {
    return library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
  }

  // Takes ownership of the error and frees it, so it must be called exactly once after each
  // library call.
  bool Succeeded(GError* error) const {
    if (error) freeError(error);
    return !error;
  }

  static const SecretLibrary* Get() {
    // Set up once, even when several threads arrive together. A failed load is remembered and not
    // tried again.
    static const SecretLibrary one;
    return one.lookup && one.store && one.clear && one.freePassword && one.freeError ? &one : nullptr;
  }
};

// The attributes left out are zero, and the first one without a name ends the list.
const SecretSchema kSchema = {"org.example.SignIn",
                              SECRET_SCHEMA_NONE,
                              {{"profile", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"name", SECRET_SCHEMA_ATTRIBUTE_STRING}}};

std::optional<std::string> ReadItem(const std::string& profile, const std::string& name) {
  const SecretLibrary* secret = SecretLibrary::Get();
  if (!secret) return std::nullopt;
  GError* error = nullptr;
  char* found = secret->lookup(&kSchema, nullptr, &error, "profile", profile.c_str(), "name", name.c_str(), nullptr);
  // A missing item is null without an error and becomes empty text. The copy is made before the
  // library's own is freed.
  const std::string value = found ? found : "";
  secret->freePassword(found);
  return secret->Succeeded(error) ? std::optional(value) : std::nullopt;
}

bool WriteItem(const std::string& profile, const std::string& name, const std::string& value) {
  const SecretLibrary* secret = SecretLibrary::Get();
  if (!secret) return false;
  GError* error = nullptr;
  if (value.empty()) {
    secret->clear(&kSchema, nullptr, &error, "profile", profile.c_str(), "name", name.c_str(), nullptr);
    // The result of clear is passed over, as it is also false when there was nothing to remove.
    return secret->Succeeded(error);
  }
  const std::string label = name + " of " + profile;
  const bool stored = secret->store(&kSchema, SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &error,
                                    "profile", profile.c_str(), "name", name.c_str(), nullptr);
  // Succeeded comes first so that the error is freed even when nothing was stored.
  return secret->Succeeded(error) && stored;
}

// A locked keyring asks the player for its password and may never answer. So each call has a thread that shares
// nothing with the game, and that quitting can leave behind.
class SecretKeyring : public Keyring {
 public:
  ~SecretKeyring() override {
    // Calls run in a chain, so the end of the last means that all have ended.
    if (lastCall_.valid()) lastCall_.wait_for(kWaitAtQuit);
  }

  Future<std::optional<std::string>> Read(std::string profile, std::string name) override {
    return Enqueue<std::optional<std::string>>([=] { return ReadItem(profile, name); });
  }

  Future<bool> Write(std::string profile, std::string name, std::string value) override {
    return Enqueue<bool>([=] { return WriteItem(profile, name, value); });
  }

 private:
  // Replaces lastCall_ without a lock, so requests must not be made from two threads at once.
  template <class T>
  Future<T> Enqueue(std::function<T()> call) {
    std::packaged_task<T()> task(std::move(call));
    std::future<T> result = task.get_future();
    std::promise<void> ended;
    std::future<void> previous = std::exchange(lastCall_, ended.get_future());
    // Captures no this, so the thread can outlive the keyring.
    std::thread([task = std::move(task), previous = std::move(previous), ended = std::move(ended)]() mutable {
      if (previous.valid()) previous.wait();
      // An exception from the call is kept in the task's future, so ended is still set and the
      // next request can go on.
      task();
      ended.set_value();
    }).detach();
    return Spawn(WhenReady(std::move(result)));
  }

  std::future<void> lastCall_;
};

}  // namespace

Future<std::optional<std::string>> NullKeyring::Read(std::string profile, std::string name) {
  Future<std::optional<std::string>> result;
  // Looking up a missing item inserts it with empty text, which is the answer wanted.
  result.Complete((*items_)[profile + '/' + name]);
  return result;
}

Future<bool> NullKeyring::Write(std::string profile, std::string name, std::string value) {
  (*items_)[profile + '/' + name] = std::move(value);
  Future<bool> result;
  result.Complete(true);
  return result;
}

std::unique_ptr<Keyring> OpenKeyring() { return std::make_unique<SecretKeyring>(); }

}  // namespace Engine
