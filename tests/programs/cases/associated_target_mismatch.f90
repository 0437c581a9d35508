! ASSOCIATED with a TARGET no pointer assignment could give the POINTER:
! another type, kind or derived type, or another rank. A target of another
! character length is accepted.
program associated_target_mismatch
  type a
    integer :: i
  end type
  type b
    integer :: i
  end type
  integer, pointer :: p(:), s
  real, pointer :: q(:)
  integer(2), pointer :: k(:)
  character(len=3), pointer :: c3
  character(len=4), target :: c4
  type(a), pointer :: pa
  type(b), target :: tb
  real, target :: r(3)
  integer, target :: ia(3), m(2, 2)
  print *, associated(p, q)
  print *, associated(p, r)
  print *, associated(k, ia)
  print *, associated(pa, tb)
  print *, associated(s, ia)
  print *, associated(p, ia(1))
  print *, associated(p, m)
  print *, associated(c3, c4)
end program
