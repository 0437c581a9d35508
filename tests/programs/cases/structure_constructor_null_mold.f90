! NULL(MOLD) as the value of POINTER components in structure constructors.
program structure_constructor_null_mold
  type node
    integer :: k
  end type
  type h
    integer :: i
    integer, pointer :: p
    real, pointer :: r(:)
    type(node), pointer :: n
  end type
  integer, pointer :: q
  real, pointer :: rr(:)
  type(node), pointer :: nn
  integer, target :: t = 4
  type(h) :: v
  nullify(q, rr, nn)
  v%p => t
  v = h(1, null(q), null(rr), null(nn))
  print *, v%i, associated(v%p), associated(v%r), associated(v%n)
  allocate(rr(3))
  v = h(2, t, rr, null(nn))
  print *, v%i, associated(v%p, t), associated(v%r, rr), associated(v%n)
  deallocate(rr)
end program
