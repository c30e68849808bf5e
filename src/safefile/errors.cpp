// SPDX-License-Identifier: MIT
// The text of every reason a file operation gives.
#include "safefile/errors.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace safefile {

// Only positive values are masked: a named code is negative, with its high bits set, so clearing
// flag bits would turn it into another number. ENOSPC | kPutBack gives back ENOSPC, while kLocked
// stays -3.
int Cause(int error) { return error > 0 ? error & ~(kPutBack | kLeftToNextOpen) : error; }

std::string Reason(int error, Subject about) {
  const bool list = about == Subject::kWordList;
  // The sign test comes first because a negative code such as -1 has these bits set too. Cause
  // strips both flags, so the recursion goes one level deep, and kPutBack wins if both are set.
  if (error > 0 && (error & kPutBack) != 0)
    return Reason(Cause(error), about) + (list ? "; the list is as it was" : "; the file is as it was");
  if (error > 0 && (error & kLeftToNextOpen) != 0) return Reason(Cause(error), about) + "; the next open puts it right";
  switch (error) {
    case 0: return "no error";
    case kNotRegularFile: return "not a regular file";
    case kListFull: return "the list would pass 32767 words";
    case kLocked: return list ? "another program holds the list" : "another program holds it";
    case kForeign: return list ? "another user's link in a shared folder" : "another user put it in a shared folder";
    case kCutOffSave: return "a save was cut off and no copy is left";
    case kNotALine: return "the secret is not five letters A-Z";
    case kDailyBusy: return "the day's game is being played elsewhere";
    case kNoBundledWords: return "the bundled word list holds no word";
    // OpenLocked gives this once its tries run out; a lock held elsewhere arrives as kLocked,
    // since Lock translates EWOULDBLOCK.
    case EAGAIN: return list ? "the list kept changing" : "the file kept changing";
    case EROFS: return "read-only file system";
    case ENOSPC: return "no space left on the disk";
    case EDQUOT: return "disk quota exceeded";
    case EFBIG: return "file size limit reached";
    case EACCES:
    case EPERM: return "permission denied";
    case EIO: return "input/output error";
    case EINTR: return "interrupted by a signal";
    case ENOENT: return "no such file or folder";
    case ENOTDIR: return "a part of the path is not a folder";
    case EISDIR: return "it is a folder";
    case ELOOP: return "too many symbolic links";
    case ENAMETOOLONG: return "file name too long";
    case EMFILE:
    case ENFILE: return "too many open files";
    case ENOMEM: return "out of memory";
    case EBUSY:
    case ETXTBSY: return "file busy";
    case ENOLCK: return "no locks available";
    case ESTALE: return "stale network file handle";
    case ENXIO:
    case ENODEV: return "no such device";
    default: break;
  }
    // Anything else: the system's text in lower case, cut at a word's end; in
    // English whatever the locale, so that only ASCII reaches the screen.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 32)
  const char* described = error > 0 ? strerrordesc_np(error) : nullptr;
#else
  const char* described = error > 0 ? std::strerror(error) : nullptr;
#endif
  // A negative code without a case above has no system text and ends up here as well.
  std::string text = described ? described : "unknown error";
  // The cast matters: tolower is undefined for a negative char other than EOF.
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  if (text.size() > static_cast<std::size_t>(kMaxReasonLength)) {
    // The search includes index 38, so a word ending exactly at the limit is kept whole. "invalid
    // or incomplete multibyte or wide character" has its last such space at 34 and becomes
    // "invalid or incomplete multibyte or".
    const std::size_t cut = text.rfind(' ', static_cast<std::size_t>(kMaxReasonLength));
    // Without a usable space the text is cut mid-word at the limit; cutting at 0 would leave it
    // empty.
    text.resize(cut == std::string::npos || cut == 0 ? static_cast<std::size_t>(kMaxReasonLength) : cut);
  }
  return text;
}

}  // namespace safefile
