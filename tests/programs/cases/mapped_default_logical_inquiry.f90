! With default LOGICAL mapped to LOGICAL(8), ALLOCATED, ASSOCIATED and
! PRESENT give LOGICAL(8) values: stored, printed and passed to a default
! LOGICAL dummy.
program mapped_default_logical_inquiry
  implicit none
  real, pointer :: p
  real, target :: t
  real, allocatable :: a(:)
  logical :: m, n, o
  nullify(p)
  m = associated(p)
  n = allocated(a)
  call probe(o)
  print *, m, n, o, kind(m), kind(allocated(a)), kind(associated(p))
  allocate(a(2))
  p => t
  m = associated(p)
  n = allocated(a)
  call probe(o, t)
  print *, m, n, o, associated(p, t), allocated(a) .and. associated(p)
  call show(allocated(a), associated(p))
contains
  subroutine probe(x, y)
    logical, intent(out) :: x
    real, optional :: y
    x = present(y)
  end subroutine
  subroutine show(x, y)
    logical, intent(in) :: x, y
    print *, x, y
  end subroutine
end program
