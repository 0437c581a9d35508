C     A typed statement function defined a second time is refused as
C     an untyped one is.
      INTEGER F
      CHARACTER*2 C
      F(I) = I
      F(J) = J * 2
      C(K) = CHAR(K)
      C(K) = 'AB'
      PRINT *, F(3), C(65)
      END
