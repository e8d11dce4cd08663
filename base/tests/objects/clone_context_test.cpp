/*
 * Checks deep copying of object graphs: within one cloning run a source object is copied once,
 * however many pointers or handles lead to it. Graph's copy constructor drives the recursion, and
 * a running CloneContext supplies the copies already made. The tests compare the identity of
 * pointers, not only values, and check that no context stays current after success or failure.
 */
#include "base/objects/clone_context.h"
#include "base/objects/factory.h"
#include "base/objects/ptr_ref.h"

#include <gtest/gtest.h>

#include <memory>

using kovra::CloneContext;
using kovra::PtrRef;

namespace {

struct Shape {
    virtual ~Shape() = default;
    int size = 0;
};
struct Circle : Shape {};

// Two raw pointer members (owned unless they point back to the graph's root), two handles.
struct Graph {
    virtual ~Graph()
    {
        // The tests build graphs whose left and right are the same object, so right is freed only
        // when it differs from left. A member that points at this object is skipped, or the
        // destructor would run itself again.
        if (left != this)
            delete left;
        if (right != left && right != this)
            delete right;
    }
    Graph() = default;
    // Runs again for each Graph member that has to be copied, inside the same context. The null
    // checks keep an empty pointer from reaching clone_ptr. back goes through clone_ptr as well,
    // which turns a pointer to an old object into one to its copy.
    Graph(const Graph& other)
        : left(other.left ? clone_member(other.left) : nullptr),
          right(other.right ? clone_member(other.right) : nullptr), first(kovra::clone_handle(other.first)),
          second(kovra::clone_handle(other.second)), back(other.back ? kovra::clone_ptr(other.back) : nullptr)
    {
    }
    static Graph* clone_member(Graph* source) { return kovra::clone_ptr(source); }

    Graph* left = nullptr;
    Graph* right = nullptr;
    PtrRef<Shape> first, second;
    Graph* back = nullptr;  // not owned
};

const kovra::Factory<Graph, 3> graph_factory("class kovra::test::Graph");
const kovra::Factory<Circle, 3> circle_factory("class kovra::test::Circle");

}  // namespace

TEST(CloneContext, SharedMembersAreCopiedOnce)
{
    Graph root;
    root.left = new Graph;
    root.right = root.left;
    root.first.assign(new Circle);
    root.first->size = 3;
    root.second = root.first;

    std::unique_ptr<Graph> copy(kovra::clone_object(&root));
    EXPECT_NE(copy->left, root.left);
    EXPECT_EQ(copy->left, copy->right);
    EXPECT_NE(copy->first.get(), root.first.get());
    EXPECT_EQ(copy->first.get(), copy->second.get());
    // Equal refs() means one counting block, not just one object. Two separate blocks would each
    // end in a delete of the same Circle.
    EXPECT_EQ(copy->first.refs(), copy->second.refs());
    EXPECT_EQ(copy->first.use_count(), 2);
    EXPECT_EQ(copy->first->size, 3);
    EXPECT_EQ(CloneContext::current(), nullptr);
}

TEST(CloneContext, CycleBackToTheRootReceivesTheCopy)
{
    Graph root;
    root.left = new Graph;
    root.left->back = &root;
    std::unique_ptr<Graph> copy(kovra::clone_object(&root));
    // back is cloned while the root's copy constructor is still running, so the context must know
    // the address of the root's copy before that copy is complete.
    EXPECT_EQ(copy->left->back, copy.get());
}

TEST(CloneContext, ClonePtrUsesTheRunningContextOrMakesOne)
{
    Graph source;
    {
        CloneContext outer;
        EXPECT_EQ(CloneContext::current(), &outer);
        Graph* a = kovra::clone_ptr(&source);
        EXPECT_EQ(kovra::clone_ptr(&source), a);  // found in the running context
        // The context does not own what it hands out: the caller deletes the copy once, although
        // two calls returned it.
        delete a;
    }
    EXPECT_EQ(CloneContext::current(), nullptr);
    Graph* b = kovra::clone_ptr(&source);
    Graph* c = kovra::clone_ptr(&source);
    EXPECT_NE(b, c);  // each in a fresh context, gone afterwards
    EXPECT_EQ(CloneContext::current(), nullptr);
    delete b;
    delete c;
}

TEST(CloneContext, ClassWithoutFactoryThrows)
{
    struct Unregistered : Shape {};
    Graph root;
    root.first.assign(new Unregistered);
    try {
        std::unique_ptr<Graph> copy(kovra::clone_object(&root));
        FAIL() << "no exception";
    } catch (const kovra::FactoryExc& e) {
        // rfind with position 0 can match at the start only, so this is a test for the prefix. The
        // lookup uses the object's real class: the text names Unregistered although the handle is
        // declared for Shape.
        EXPECT_EQ(std::string(e.what()).rfind("Factory<class ", 0), 0u);
        EXPECT_NE(std::string(e.what()).find("Unregistered> not found"), std::string::npos);
    }
    EXPECT_EQ(CloneContext::current(), nullptr);
}
