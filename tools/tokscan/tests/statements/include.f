C options: -Iinc
      INCLUDE 'a.inc'
      INCLUDE 'b.inc'
      Z = 3
      INCLUDE 'b.inc'; W = 4
      END
