#pragma once
// Shared by the XML fuzz targets: a scratch folder holding a link with a
// chosen name to the in-memory input file, and a document reader that
// carries out the directives but includes nothing except the document itself.

#include "FuzzFile.h"

#include "OruLib/xml/OruParser.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace Kova::Fuzz {

// The input bytes reachable as folder/name. The scratch folder goes with the
// object; the targets hold theirs in a static, destroyed when the fuzzer
// exits at the end of its time or runs.
class NamedInput {
public:
    explicit NamedInput(const std::string& name)
    {
        char pattern[] = "/tmp/kova-fuzz-xml-XXXXXX";
        if (!mkdtemp(pattern))
            __builtin_trap();
        mFolder = std::string(pattern) + "/";
        mLink = mFolder + name;
        if (symlink(mMemory.Set(nullptr, 0).c_str(), mLink.c_str()) != 0)
            __builtin_trap();
    }
    ~NamedInput()
    {
        unlink(mLink.c_str());
        rmdir(mFolder.c_str());
    }
    NamedInput(const NamedInput&) = delete;
    NamedInput& operator=(const NamedInput&) = delete;

    const std::string& Folder() const { return mFolder; }
    void Set(const uint8_t* data, size_t size) { mMemory.Set(data, size); }

private:
    MemoryPath mMemory;
    std::string mFolder;
    std::string mLink;
};

// Reads every element with the directives; IncludeFile is carried out only
// for the document itself, so the input can nest but reach no other file.
class DirectiveReader : public OruParser {
public:
    explicit DirectiveReader(std::string selfName) : mSelfName(std::move(selfName)) { mMaxSubChars = 1 << 16; }

protected:
    void ParseDocument() override
    {
        while (NextElement(true)) {
            if (mElement.mType != XML_START)
                continue;
            if (mElement.mValue == "IfDef")
                DoIfDef();
            else if (mElement.mValue == "IncludeFile" && mElement.GetAttr("path") == mSelfName)
                DoIncludeFile();
            (void)mElement.GetAttrInt("n", 0);
            (void)mElement.GetAttrFloat("f", 0);
            (void)mElement.GetAttrBool("b", false);
        }
    }

private:
    std::string mSelfName;
};

} // namespace Kova::Fuzz
