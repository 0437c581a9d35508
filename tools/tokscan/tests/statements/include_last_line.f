      PROGRAM Q
      INCLUDE 'outer.inc'
      W = 1
      END
