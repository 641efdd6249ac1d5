#pragma once

#include <lcms2.h>

#include <memory>

// Little CMS 2's profiles and transforms held by unique_ptr, closed when they go.
namespace quorrel {

struct LcmsProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using LcmsProfile = std::unique_ptr<void, LcmsProfileCloser>;

struct LcmsTransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using LcmsTransform = std::unique_ptr<void, LcmsTransformDeleter>;

} // namespace quorrel
