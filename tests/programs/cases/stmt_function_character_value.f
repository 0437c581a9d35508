C     A numeric statement function whose value is a CHARACTER variable or
C     concatenation is refused at each reference; a CHARACTER constant
C     still gives its bytes (with a warning), and the actuals are checked
C     before the value.
      PROGRAM SFCHAR
      CHARACTER*3 S, T
      INTEGER KAT, KON
      CAT(S, T) = S // T
      RS(S) = S
      KAT(S) = S(1:2)
      KON(X) = 'AB'
      R = CAT('abc', 'def')
      R = RS('xyz') + 1.0
      I = KAT(T)
      I = KON(1.0)
      R = RS(2.0)
      END
