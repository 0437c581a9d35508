! Module procedures whose EQUIVALENCE classes hold SAVEd or DATA-initialised
! members, expanded inline (-x+) in another procedure of their module: the
! classes move to the module with the callee's other saved locals, so the
! copies and the callee called out of line share one storage.
module saved_classes_mod
  implicit none
  integer :: base = 100
  real :: scale(2) = (/1.5, 2.5/)
contains
  integer function seen(m)
    integer, intent(in) :: m
    integer :: hits(3), last
    equivalence (hits(3), last)
    data hits /5, 6, 7/
    hits(1) = hits(1) + m
    last = last + 1
    seen = hits(1) + hits(3) + base
  end function seen
  subroutine tally(k)
    integer :: k
    integer :: w
    integer(2) :: h(2)
    save w
    equivalence (w, h)
    if (k == 0) w = 0
    h(1) = h(1) + int(k, 2)
    k = w + int(scale(2))
  end subroutine tally
  subroutine total(n, acc)
    integer :: n, acc, i, k
    do i = 1, n
      acc = acc + seen(i)
      k = i - 1
      call tally(k)
      acc = acc + k
    end do
  end subroutine total
end module saved_classes_mod

program inline_module_saved_classes
  use saved_classes_mod
  implicit none
  integer :: a, k
  a = 0
  call total(3, a)
  print '(a, i6)', 'a:', a
  call total(2, a)
  k = 4
  call tally(k)
  print '(a, 3i6)', 'again:', a, seen(10), k
end program inline_module_saved_classes
