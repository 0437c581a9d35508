! Internal callees whose EQUIVALENCE classes hold SAVEd or DATA-initialised
! members, expanded inline (-x+): the classes move to the host with the
! callee's other saved locals, so every copy and the callee itself share
! one storage that keeps its initial values, in a main program and in a
! RECURSIVE host alike.
recursive subroutine walk(n, acc)
  integer, intent(in) :: n
  integer, intent(inout) :: acc
  if (n > 0) then
    acc = acc * 3 + seen(n)
    call walk(n - 1, acc)
  end if
contains
  integer function seen(m)
    integer, intent(in) :: m
    integer :: hits(3), last
    equivalence (hits(3), last)
    data hits /5, 6, 7/
    hits(1) = hits(1) + m
    last = last + 1
    seen = hits(1) + hits(3)
  end function seen
end subroutine walk

program saved_classes
  integer :: i, x, y, acc
  do i = 1, 3
    x = i
    y = 2 * i
    call pairs(x, y)
    print *, 'pairs', i, x, y
  end do
  call again
  acc = 0
  call walk(3, acc)
  print *, 'walk', acc
  acc = 1
  call walk(2, acc)
  print *, 'walk', acc
contains
  subroutine pairs(x, y)
    integer :: x, y
    integer :: a(2), b
    equivalence (a(2), b)
    data a /1, 2/
    integer :: c(4), d(2)
    equivalence (c(3), d(1))
    save c
    b = b + x
    c(3) = c(3) + y
    d(2) = d(2) + 1
    x = a(1) + a(2)
    y = d(1) * 100 + c(4)
  end subroutine pairs
  subroutine again
    integer :: x, y
    x = 5
    y = 7
    call pairs(x, y)
    print *, 'again', x, y
  end subroutine again
end program saved_classes
