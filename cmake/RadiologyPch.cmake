# Precompiled headers (RAD_PRECOMPILED_HEADERS): one header compiled once, by
# the platform library, and reused by every library and test program. It
# holds only what nearly every file includes: Qt's strings, values, dates and
# widgets and a few standard headers. Measured on the charges library
# (compiled without ccache): about a fifth less CPU time per file;
# a larger header (with the platform's forms headers and most of Qt's
# painting and text headers) made every file slower, loading 240 MB each.
set(RAD_PCH_HEADERS
  <functional> <memory> <vector> <QString> <QStringList> <QVariant> <QDateTime> <QWidget>)

# rad_use_pch(<target>): the target compiles with the system's precompiled
# header (when they are on). The platform library makes it; the others reuse
# it.
function(rad_use_pch target)
  if(NOT RAD_PRECOMPILED_HEADERS)
    return()
  endif()
  if(target STREQUAL "platform")
    target_precompile_headers(platform PRIVATE ${RAD_PCH_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM platform)
  endif()
endfunction()
