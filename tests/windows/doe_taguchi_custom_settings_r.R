# The nominal-is-best (10*Log10(Ybar**2/s**2)) S/N response table of doe_taguchi_custom_settings:
# the published L9 moisture example, two replicates.
y1 <- c(18.5, 16.8, 21.1, 20.2, 16.2, 18.3, 20.6, 17.5, 20.4)
y2 <- c(21.2, 17.3, 21.8, 17.7, 21.5, 18.5, 21.4, 20.0, 18.8)
m <- (y1 + y2) / 2
s2 <- (y1 - m)^2 + (y2 - m)^2
sn <- 10 * log10(m^2 / s2)
print(tapply(sn, rep(1:3, each = 3), mean))          # Temp: 28.9135 25.6403 25.5591
print(tapply(sn, rep(1:3, times = 3), mean))         # Time: 24.1116 22.7360 33.2653
print(tapply(sn, c(1, 2, 3, 2, 3, 1, 3, 1, 2), mean)) # Press
