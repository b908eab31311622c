#include "engine/core/math.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: any right works; keep it stable.
        r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
        r = glm::cross(glm::cross(f, r), f);
    }
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

glm::quat EulerDegrees(const glm::vec3& d) {
    glm::vec3 rad = glm::radians(d);
    glm::quat qx = glm::angleAxis(rad.x, kRight);
    glm::quat qy = glm::angleAxis(rad.y, kUp);
    glm::quat qz = glm::angleAxis(rad.z, kForward);
    return qy * qx * qz;
}

glm::vec3 ToEulerDegrees(const glm::quat& q) {
    // Inverse of qy * qx * qz: the rotation matrix R = Ry Rx Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    float sx = -m[2][1];
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        deg[i] = std::fmod(deg[i], 360.0f);
        if (deg[i] < 0) deg[i] += 360.0f;
        if (deg[i] >= 359.9999f) deg[i] = 0.0f;
    }
    return deg;
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 a = glm::normalize(from), b = glm::normalize(to);
    float d = glm::dot(a, b);
    if (d > 0.999999f) return glm::quat(1, 0, 0, 0);
    if (d < -0.999999f) {
        glm::vec3 axis = glm::cross(kRight, a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(kUp, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    glm::vec3 axis = glm::cross(a, b);
    glm::quat q(1.0f + d, axis.x, axis.y, axis.z);
    return glm::normalize(q);
}

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-12f || lb < 1e-12f) return 0.0f;
    float c = glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

}  // namespace engine
