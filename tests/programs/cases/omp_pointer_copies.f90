! PRIVATE POINTER variables: each thread's pointer is its own, associated
! inside the construct with parts of shared targets or with storage it
! allocates itself, on a PARALLEL, a DO met again and again, a SECTIONS
! and a SINGLE; the originals keep their associations.
module omp_pointer_copies_types
  type cell
    integer :: v
    type(cell), pointer :: next
  end type
end module
program omp_pointer_copies
  use omp_pointer_copies_types
  integer, target :: t(8), u
  integer, pointer :: p(:), q
  real, pointer :: r(:, :)
  type(cell), target :: c1, c2
  type(cell), pointer :: walk
  integer :: i, k, s
  logical :: ok
  t = (/ (i, i = 1, 8) /)
  u = 5
  p => t(1:2)
  q => u
  nullify(r)
  c1%v = 10; c2%v = 20
  c1%next => c2
  nullify(c2%next)
  walk => c2
  s = 0
!$omp parallel do private(p, q, walk) reduction(+:s)
  do i = 1, 8
    p => t(i:)
    q => t(i)
    walk => c1
    s = s + p(1) + q + size(p) + walk%next%v
  end do
!$omp end parallel do
  print '(3I5, L2)', s, size(p), q, associated(walk, c2)
  ok = .true.
!$omp parallel private(p, r) reduction(.and.:ok)
  nullify(p)
  ok = ok .and. .not. associated(p)
  allocate(p(3), r(2, 2))
  p = 2
  r = 1.5
  ok = ok .and. sum(p) == 6 .and. sum(r) == 6.0
  deallocate(p, r)
!$omp end parallel
  print '(L2, 2I3, L2)', ok, p, associated(r)
  s = 0
!$omp parallel reduction(+:s)
  do k = 1, 3
!$omp do private(q)
    do i = 1, 8
      q => t(9 - i)
      s = s + q
    end do
!$omp end do
  end do
!$omp sections private(p)
!$omp section
    p => t(7:8)
    s = s + sum(p)
!$omp section
    p => t(1:1)
    s = s + sum(p)
!$omp end sections
!$omp single private(q)
    allocate(q)
    q = 100
    s = s + q
    deallocate(q)
!$omp end single
!$omp end parallel
  print '(I6, I3)', s, q
end program
