#pragma once
// The framework tests' precompiled headers: the common ones and the
// framework headers most of the tests include (see TestsPch.h).

#include "tests/pch/TestsPch.h"

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "tests/kova/app/TestApp.h"
