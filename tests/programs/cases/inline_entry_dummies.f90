! A module procedure whose ENTRY has other dummy arguments is not expanded
! inline (8104 under -Ei), nor is a call of the ENTRY (2485); the calls
! stay correct.
module inline_entry_dummies_m
  implicit none
contains
  subroutine ms(k, j)
    integer :: k, j
    k = k + j
    return
  entry me(k)
    k = k - 3
  end subroutine ms
  subroutine user(x)
    integer :: x
    call ms(x, 70)
    call ms(x, 4)
    call me(x)
  end subroutine user
end module inline_entry_dummies_m

program inline_entry_dummies
  use inline_entry_dummies_m
  implicit none
  integer :: x
  x = 1
  call user(x)
  print '(a, i6)', 'x:', x
end program inline_entry_dummies
