#pragma once
// A process-wide service with a default: the one in use is the default until another is
// installed, and installing nothing puts the default back. The OS services, the reporter, the
// progress and the print spooler are each one, so tests can swap in their own.

namespace qb {

template <class T>
class ProcessSeam {
 public:
  // `fallback` is in use until something else is installed; it must outlive the seam.
  constexpr explicit ProcessSeam(T& fallback) : fallback_(&fallback), current_(&fallback) {}
  ~ProcessSeam() = default;
  ProcessSeam(const ProcessSeam&) = delete;
  ProcessSeam& operator=(const ProcessSeam&) = delete;

  // The service in use.
  T& current() const { return *current_; }
  // Installs `replacement` (not owned); nullptr puts the default back.
  void install(T* replacement) { current_ = replacement ? replacement : fallback_; }

  // Installs a service for its own lifetime, then puts back the one that was in use before.
  class Scope {
   public:
    Scope(ProcessSeam& seam, T& replacement) : seam_(seam), previous_(&seam.current()) {
      seam_.install(&replacement);
    }
    ~Scope() { seam_.install(previous_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ProcessSeam& seam_;
    T* previous_;
  };

 private:
  T* fallback_;
  T* current_;
};

}  // namespace qb
