C     The Hollerith count runs past the end of the statement.
      PRINT 20000H, I
      END
