! A not allocated ALLOCATABLE local of a RECURSIVE procedure (stack storage,
! over words an earlier call left nonzero) read whole: 324 under -Hu and the
! run goes on, printing no element, as for a static local.
subroutine dirty(n)
  integer :: n, a(64), i
  do i = 1, 64
    a(i) = 1000 + i * n
  end do
  call use(a)
end subroutine

subroutine use(a)
  integer :: a(64)
  if (a(1) == 12345) print *, 'never'
end subroutine

recursive subroutine s(k)
  integer :: k
  integer, allocatable :: none(:, :)
  if (k > 0) call s(k - 1)
  print *, none
  print *, 'after', k, allocated(none)
end subroutine

program checks_unalloc_recursive_local
  call dirty(1)
  call s(1)
end program
