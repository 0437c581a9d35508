! A module subroutine with an ENTRY of the same dummy arguments, expanded
! inline where it is called by its own name (-x+): the copy starts at the
! main entry and leaves through the main entry's exit, its early RETURN and
! the ENTRY's code included; a call of the ENTRY is expanded too, its copy
! entered at the ENTRY.
module inline_entry_main_calls_m
  implicit none
contains
  subroutine step(k, d, hits)
    integer :: k, d, hits
    hits = hits + 1
    if (d < 0) return
    k = k + d
    return
  entry unstep(k, d, hits)
    hits = hits + 10
    k = k - d
  end subroutine step
  subroutine drive(x, hits)
    integer :: x, hits
    integer :: i, a(3)
    do i = 1, 3
      call step(x, i, hits)
    end do
    call step(x, -5, hits)
    a = (/ 1, 2, 3 /)
    call step(a(2), 40, hits)
    call unstep(x, 2, hits)
    x = x + a(2) * 1000
  end subroutine drive
end module inline_entry_main_calls_m

program inline_entry_main_calls
  use inline_entry_main_calls_m
  implicit none
  integer :: x, hits
  x = 1
  hits = 0
  call drive(x, hits)
  print '(a, 2i8)', 'x, hits:', x, hits
  call step(x, 1, hits)
  call unstep(x, 4, hits)
  print '(a, 2i8)', 'x, hits:', x, hits
end program inline_entry_main_calls
