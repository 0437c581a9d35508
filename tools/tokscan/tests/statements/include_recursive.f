      PROGRAM P
      INCLUDE 'self.inc'
      INCLUDE 'loop1.inc'
      END
