! Under -Hs, constructor items that are vector-subscripted CHARACTER
! components: a vector value out of the component's bounds and a run-time
! substring beyond its length are each reported once for the reference.
program checks_vector_char_components
  type t
    character(len=3) :: c(4)
  end type
  type(t) :: s
  character(len=3) :: r(2)
  character(len=2) :: q(2)
  integer :: iv(2), j
  s%c = (/ 'abc', 'def', 'ghi', 'klm' /)
  iv = (/ 4, 1 /)
  j = 2
  q = (/ s%c(iv)(1:j) /)
  print '(2a3)', q
  iv(2) = 5
  r = (/ s%c(iv) /)
  print '(a)', r(1)
  iv(2) = 2
  j = 4
  print '(i3)', len((/ s%c(iv)(3:j) /))
end program
