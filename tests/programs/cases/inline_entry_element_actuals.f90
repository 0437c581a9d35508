! Calls of a module subroutine's ENTRY with array-element actuals, expanded
! inline: the local copies are loaded at the ENTRY's copy and stored back
! where the copy leaves.
module inline_entry_element_actuals_m
  implicit none
contains
  subroutine up(k, d)
    integer :: k, d
    k = k + d
    return
  entry down(k, d)
    k = k - d
    d = d + 1
  end subroutine
  subroutine run(a)
    integer :: a(4), i, c, j
    c = 3
    do i = 1, 4
      call down(a(i), c)
      call up(a(5 - i), 10)
      j = i
      call down(a(2), j)
    end do
  end subroutine
end module
program inline_entry_element_actuals
  use inline_entry_element_actuals_m
  integer :: a(4)
  a = (/ 1, 2, 3, 4 /)
  call run(a)
  print '(4i6)', a
end program
