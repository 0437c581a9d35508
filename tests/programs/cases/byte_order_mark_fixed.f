C     A UTF-8 byte-order mark before the first line of a fixed-form
C     source is no source text: the label and column 7 stay in place.
      PROGRAM BOMFIX
      INTEGER K
      K = 0
   10 K = K + 5
      IF (K .LT. 15) GO TO 10
      WRITE (*, '(A, I3)') ' K =', K
      END
