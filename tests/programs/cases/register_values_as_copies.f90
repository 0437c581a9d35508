! Locals passed as parenthesized copies ((i), (x)) inside loops, where
! they become register values: the copy of a variable is a move, and each
! call gets the value of its iteration.
subroutine show(k)
  integer k
  write (*, '(a, i4)') ' k =', k
end subroutine show

subroutine addto(total, k)
  integer total, k
  total = total + k * k
end subroutine addto

real(8) function half(x)
  real(8) x
  half = x * 0.5d0
end function half

subroutine copies()
  integer :: i, j, total
  real(8) :: x, s
  real(8), external :: half
  do i = 1, 3
    call show((i))
  end do
  total = 0
  do i = 1, 4
    j = i * 3 - 5
    call addto(total, (j))
  end do
  write (*, '(a, i6)') ' total =', total
  s = 0
  x = 1
  do i = 1, 5
    x = x + 1.5d0
    s = s + half((x))
  end do
  write (*, '(a, f10.3)') ' s =', s
end subroutine copies

program register_values_as_copies
  call copies()
end program register_values_as_copies
