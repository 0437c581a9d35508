! SIZE and UBOUND of an assumed-size array need a DIM below its rank;
! SHAPE does not take one; DIM beyond the rank is refused.
subroutine s(a)
  real :: a(5, *)
  print *, size(a)
  print *, size(a, 2)
  print *, ubound(a)
  print *, ubound(a, 2)
  print *, shape(a)
  print *, lbound(a, 3)
end subroutine
