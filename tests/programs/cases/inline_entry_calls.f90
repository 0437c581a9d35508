! Calls of a module subroutine's ENTRY of the subroutine's own dummies,
! expanded inline (-x+): each copy is entered at the ENTRY and leaves
! through the subroutine's exits; the ENTRY's loop is a loop of the caller.
module inline_entry_calls_m
  implicit none
contains
  subroutine push(v, n, hits)
    integer :: n, hits
    integer :: v(n)
    integer :: k
    hits = hits + 1
    v(1) = v(1) + n
    return
  entry pull(v, n, hits)
    hits = hits + 100
    do k = 1, n
      v(k) = v(k) - k
    end do
    if (hits > 250) return
    v(n) = v(n) * 2
  end subroutine push
  subroutine drive(a, hits)
    integer :: a(8), hits
    integer :: i
    do i = 1, 3
      call pull(a, 8, hits)
      call push(a, i, hits)
    end do
    call pull(a, 4, hits)
  end subroutine drive
end module inline_entry_calls_m

program inline_entry_calls
  use inline_entry_calls_m
  implicit none
  integer :: a(8), hits
  a = 50
  hits = 0
  call drive(a, hits)
  print '(a, 8i6)', 'a:', a
  print '(a, i8)', 'hits:', hits
end program inline_entry_calls
