/*
 * Turns a properties document into typed setter calls on the application's store. Each entry point
 * starts a fresh reader, then ReadDocument walks the top level, ReadSection takes the elements of
 * one section, and ReadValue gathers one element's text and converts it by the element's name. A
 * false return unwinds these levels, and ReadDocument decides at the end whether the parse failed.
 * Values are stored as they are read, so those before an error stay in the store.
 */
#include "OruLib/xml/PropertiesParser.h"

#include "OruLib/Buffer.h"
#include "OruLib/TextUtil.h"
#include "OruLib/xml/XMLNode.h"
#include "OruLib/xml/XMLParser.h"

namespace Kova {

PropertiesParser::PropertiesParser(PropertyStore* app) : mApp(app), mHasFailed(false) {}

PropertiesParser::~PropertiesParser() = default;

// Must run before anything can call Fail, which reads the position from mXMLParser. The reader is
// replaced too, so no state of an earlier parse carries over.
void PropertiesParser::BeginParse()
{
    mErrorText.Clear();
    mHasFailed = false;
    mXMLParser = std::make_unique<XMLParser>();
}

bool PropertiesParser::ParseBuffer(const Buffer& buffer)
{
    BeginParse();
    mXMLParser->SetText(buffer.Utf8ToText());
    return ReadDocument();
}

bool PropertiesParser::ParseFile(const std::string& path)
{
    BeginParse();
    (void)mXMLParser->OpenXmlFile(path, true); // a failure is reported from the reader's state
    return ReadDocument();
}

void PropertiesParser::Fail(const DualString& message)
{
    if (mHasFailed)
        return;
    mHasFailed = true;
    mErrorText = message;
    if (mXMLParser->mLineNum > 0)
        mErrorText += FormatText(" on Line %d", mXMLParser->mLineNum);
    if (!mXMLParser->mFileName.empty())
        mErrorText += FormatText(" in File '%s'", mXMLParser->mFileName.c_str());
}

void PropertiesParser::FailQuoted(const char* what, const DualString& text)
{
    DualString message(what);
    message += text;
    message += "'";
    Fail(message);
}

bool PropertiesParser::ReadDocument()
{
    while (!mXMLParser->HasFailed()) {
        XMLNode node(true);
        if (!mXMLParser->NextElement(node))
            break;
        if (node.mType == XML_TEXT) {
            FailQuoted("Element Not Expected '", node.mValue);
            break;
        }
        // End elements, comments and instructions between sections are passed over.
        if (node.mType != XML_START)
            continue;
        if (node.mValue != "Properties") {
            FailQuoted("Invalid Section '", node.mValue);
            break;
        }
        if (!ReadSection())
            break;
    }
    // A reader failure below ends the loops with a plain false and becomes a message only here. If
    // an error was already recorded, Fail keeps that one.
    if (mXMLParser->HasFailed())
        Fail(mXMLParser->GetErrorText());
    mXMLParser.reset();
    return !mHasFailed;
}

bool PropertiesParser::ReadSection()
{
    for (;;) {
        XMLNode node(true);
        if (!mXMLParser->NextElement(node))
            return false;
        switch (node.mType) {
        case XML_TEXT:
            FailQuoted("Element Not Expected '", node.mValue);
            return false;
        // ReadValue consumes the end of its own element, so an end seen here closes the section.
        case XML_END:
            return true;
        case XML_START:
            if (!ReadValue(node))
                return false;
            break;
        default:
            break;
        }
    }
}

bool PropertiesParser::ReadValue(const XMLNode& start)
{
    auto idIt = start.mAttributes.find("id");
    const std::string id = idIt == start.mAttributes.end() ? std::string() : idIt->second;
    const DualString& kind = start.mValue;
    // Checked before the text is read, so that an unknown element is reported by its name. It also
    // lets the last branch below take Double for granted.
    if (kind != "String" && kind != "Boolean" && kind != "Integer" && kind != "Double") {
        FailQuoted("Invalid Section '", kind);
        return false;
    }
    // Stays empty for an element without text: a String then stores an empty text, while a Boolean
    // fails because no word matches.
    DualString text;
    if (!ReadValueText(text))
        return false;
    if (kind == "String")
        mApp->SetString(id, text);
    else if (kind == "Boolean")
        return StoreBoolean(id, text);
    else if (kind == "Integer") {
        int32_t value = 0;
        if (!ParseIntText(text, value)) {
            FailQuoted("Invalid Integer Value: '", text);
            return false;
        }
        mApp->SetInteger(id, value);
    } else {
        double value = 0.0;
        if (!ParseDoubleText(text, value)) {
            FailQuoted("Invalid Double Value: '", text);
            return false;
        }
        mApp->SetDouble(id, value);
    }
    return true;
}

bool PropertiesParser::StoreBoolean(const std::string& id, const DualString& text)
{
    DualString upper = text;
    upper.ToUpper();
    if (upper == "1" || upper == "YES" || upper == "ON" || upper == "TRUE")
        mApp->SetBoolean(id, true);
    else if (upper == "0" || upper == "NO" || upper == "OFF" || upper == "FALSE")
        mApp->SetBoolean(id, false);
    else {
        // The message quotes the upper-cased copy, so maybe is reported as MAYBE.
        FailQuoted("Invalid Boolean Value: '", upper);
        return false;
    }
    return true;
}

bool PropertiesParser::ReadValueText(DualString& text)
{
    for (;;) {
        XMLNode node(true);
        if (!mXMLParser->NextElement(node))
            return false;
        switch (node.mType) {
        case XML_TEXT:
            text = node.mValue;
            break;
        case XML_END:
            return true;
        // A value holds text only, so a nested element ends the parse.
        case XML_START:
            FailQuoted("Unexpected Section: '", node.mValue);
            return false;
        default:
            break;
        }
    }
}

} // namespace Kova
