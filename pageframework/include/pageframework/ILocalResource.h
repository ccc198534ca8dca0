#pragma once
// Lets a plug-in's page make its own library the resource module while it loads resources
// (dialogs, bitmaps), and put the previous one back afterwards.

class ILocalResource {
public:
    virtual ~ILocalResource() {}
    virtual void BeginResource() = 0;
    virtual void EndResource() = 0;
};
