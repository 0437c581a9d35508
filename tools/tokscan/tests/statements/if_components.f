      IF (L) R(2)%X = 1
      IF (L) R%S(2)%X = 1
      IF (L) R(2).X = 1
      IF (L) R.S(2).X = 1
      IF (L) R(I).X = 1
      IF (L) R(1)%C(1:2) = 'ab'
      I F (L) R E C (2) . F L D = 1
      IF (L) WHERE (M) R(1)%X = 0
      WHERE (M) R(1).X = 0
      IF (L) P(1)%Q => T
      WRITE (6, *) A(1)%X, B(2).Y
      END
