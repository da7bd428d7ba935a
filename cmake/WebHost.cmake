# The app's web host: the share server that takes uploads and serves the terms page. A cache
# variable (-DSMUDGE_WEB_HOST=...); the settings files (share/web_host), the environment
# variable of the same name and the flag --web-host override it when the app starts. The default
# is the local share server that scripts/run starts.
set(SMUDGE_WEB_HOST "http://127.0.0.1:8080" CACHE STRING "The share server's address")

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/smudge/services/WebHostBuildSettings.h @ONLY CONTENT [=[
#pragma once

// Written by cmake/WebHost.cmake from the build's web host setting.
namespace smudge {

struct WebHostBuildSettings {
    static constexpr const char* Address = R"setting(@SMUDGE_WEB_HOST@)setting";
};

}  // namespace smudge
]=])
target_include_directories(smudge_smudge PRIVATE ${CMAKE_BINARY_DIR}/generated)
