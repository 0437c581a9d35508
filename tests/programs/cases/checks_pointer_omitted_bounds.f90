! Subscript checks (-Hs) of POINTER sections whose omitted bounds are the
! array descriptor's (of a POINTER array, of a POINTER component, of a
! POINTER of lower bound 0) and of a substring of a scalar POINTER
! component: each out of range is reported; an in-range section with an
! omitted bound of lower bound 0 draws no message.
module pointer_omitted_bounds_m
  implicit none
  type cell
    integer, pointer :: ptr(:)
    character(len=4), pointer :: cp
  end type cell
end module pointer_omitted_bounds_m

program checks_pointer_omitted_bounds
  use pointer_omitted_bounds_m
  implicit none
  type(cell) :: r
  integer, target :: store(5), t(0:6)
  integer, pointer :: p(:), q(:)
  character(len=4), target :: ct
  character(len=4) :: c
  integer :: k, n
  store = (/ 1, 2, 3, 4, 5 /)
  t = (/ (10 * k, k = 0, 6) /)
  ct = 'abcd'
  r%ptr => store(2:4)
  r%cp => ct
  p => store(2:4)
  q => t
  k = 0
  print *, r%ptr(k:)
  print *, p(k:)
  print *, q(:3)
  k = 7
  n = sum(q(:k))
  c = r%cp(2:k)
  print *, r%ptr(k-3:k-3)
end program checks_pointer_omitted_bounds
