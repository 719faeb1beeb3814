# The expected rows of fdesign_points_test.cpp: all level combinations, first factor slowest.
g <- expand.grid(C = 1:2, B = 1:3, A = 1:2)[, 3:1]
print(g)
print(expand.grid(B = 1:2, A = 1:3)[, 2:1])
