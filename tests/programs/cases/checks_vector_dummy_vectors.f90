! Subscript checks (-Hs) of vector subscripts that are assumed-shape
! dummies (whole and sections), into explicit-shape and assumed-shape
! arrays: each element out of range is reported with its value; the
! storage after the checked array is the next member of its COMMON block.
program checks_vector_dummy_vectors
  implicit none
  real :: a(3), pad(3)
  common /c/ a, pad
  integer :: iv(3)
  a = 1.0
  pad = 0.0
  iv = (/ 1, 4, 2 /)
  call fixed(a, iv)
  call shaped(a, iv)
  iv = (/ 3, 2, 1 /)
  call fixed(a, iv)
  call shaped(a, iv)
  print *, a, pad
contains
  subroutine fixed(b, jv)
    real :: b(3)
    integer :: jv(:)
    b(jv) = b(jv) + 1.0
    print *, sum(b(jv(2:3)))
  end subroutine fixed
  subroutine shaped(b, jv)
    real :: b(:)
    integer :: jv(:)
    b(jv(1:2)) = 5.0
    print *, b(jv)
  end subroutine shaped
end program checks_vector_dummy_vectors
