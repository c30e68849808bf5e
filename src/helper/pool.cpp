// SPDX-License-Identifier: MIT
// The engine's threads, started once and kept for the process: an answer
// hands out its work a hundred times and more, and starting threads for
// each costs more than the work of a small one.
#include <condition_variable>
#include <mutex>

#include "helper/engine.h"

namespace helper::engine {
namespace {

thread_local bool inPool = false;  // this thread runs the pool's work (one of its threads, or its caller)

class Pool {
 public:
  ~Pool() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }

  // Runs work(0) here and work(1) to work(threads - 1) on the pool's
  // threads; false, having run nothing, when the pool is busy with another
  // caller's work. `ran` is how many ran (fewer where no more threads could
  // be started).
  bool Run(int threads, const std::function<void(int)>& work, int& ran) {
    const std::unique_lock<std::mutex> busy(caller_, std::try_to_lock);
    if (!busy.owns_lock()) return false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      Grow(threads - 1);
      job_ = &work;
      wanted_ = std::min(threads - 1, static_cast<int>(workers_.size()));
      taken_ = finished_ = 0;
      ++generation_;
    }
    wake_.notify_all();
    ran = 1;
    inPool = true;  // work of its own the work hands out runs here, not in the busy pool
    work(0);
    inPool = false;
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return finished_ == wanted_; });
    ran += wanted_;
    job_ = nullptr;
    return true;
  }

 private:
  // Starts threads until there are `count`, or no more can be had (a
  // process limit): those there do the work.
  void Grow(int count) {
    while (static_cast<int>(workers_.size()) < count) {
      try {
        workers_.emplace_back([this] { Serve(); });
      } catch (const std::system_error&) { return; }
    }
  }

  void Serve() {
    inPool = true;
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && taken_ < wanted_); });
      if (stopping_) return;
      seen = generation_;
      const int thread = ++taken_;
      const std::function<void(int)>& work = *job_;
      lock.unlock();
      work(thread);
      lock.lock();
      if (++finished_ == wanted_) done_.notify_one();
    }
  }

  std::mutex caller_;  // held by the one caller whose work the pool runs
  std::mutex mutex_;   // guards what follows
  std::condition_variable wake_, done_;
  std::vector<std::thread> workers_;
  const std::function<void(int)>* job_ = nullptr;
  int wanted_ = 0;    // the pool's threads the work asks for
  int taken_ = 0;     // how many of them took it
  int finished_ = 0;  // how many of them are done with it
  std::uint64_t generation_ = 0;
  bool stopping_ = false;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

int RunOnThreads(int threads, const std::function<void(int)>& work) {
  int ran = 1;
  if (threads > 1 && !inPool && ThePool().Run(threads, work, ran)) return ran;
  // Inside the pool's own work, or beside another caller's: threads of its own.
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work, t);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those running and this one do the work
    }
  }
  work(0);
  for (std::thread& t : helpers) t.join();
  return 1 + static_cast<int>(helpers.size());
}

}  // namespace helper::engine
