! Loads of A(I+1) whose value the next iteration loads again as A(I): the
! value may be carried across the back edge, unless the loop stores into
! A, or the next iteration's subscript is another element; a value stored
! into A(I+1) may be carried to the next iteration's load of A(I) unless
! another store may change A between them.
subroutine pairs(a, b, n)
  integer :: n, i
  integer :: a(n + 1), b(n)
  do i = 1, n
    b(i) = a(i) + a(i + 1)
  end do
end subroutine

subroutine pairs_down(a, b, n)
  integer :: n, i
  integer :: a(n + 1), b(n)
  do i = n, 1, -1
    b(i) = a(i + 1) - a(i)
  end do
end subroutine

subroutine pairs_stored(a, n)
  integer :: n, i
  integer :: a(n + 1)
  do i = 1, n
    a(i) = a(i) + a(i + 1)
  end do
end subroutine

subroutine pairs_next(a, n)
  integer :: n, i
  integer :: a(n + 1)
  do i = 1, n
    a(i + 1) = a(i) + a(i + 1)
  end do
end subroutine

subroutine recurrence(a, b, n)
  integer :: n, i
  integer :: a(n + 1), b(n)
  do i = 1, n
    a(i + 1) = a(i) + b(i)
  end do
end subroutine

subroutine recurrence_reset(a, b, n)
  integer :: n, i
  integer :: a(n + 1), b(n)
  do i = 1, n
    a(i + 1) = a(i) + b(i)
    a(i) = 5
  end do
end subroutine

subroutine pairs_stride(a, b, n)
  integer :: n, i
  integer :: a(2 * n + 2), b(n)
  do i = 1, 2 * n, 2
    b((i + 1) / 2) = a(i) * a(i + 1)
  end do
end subroutine

program loop_carried
  implicit none
  integer :: i
  integer :: a(11), b(10)
  do i = 1, 11
    a(i) = i * i
  end do
  call pairs(a, b, 10)
  write (*, '(10i7)') b
  call pairs_down(a, b, 10)
  write (*, '(10i7)') b
  call pairs_stored(a, 10)
  write (*, '(11i7)') a
  do i = 1, 11
    a(i) = i
  end do
  call pairs_next(a, 10)
  write (*, '(11i7)') a
  do i = 1, 11
    a(i) = i
  end do
  call pairs_stride(a, b, 5)
  write (*, '(5i7)') b(1:5)
  a = 1
  b = (/(i, i = 1, 10)/)
  call recurrence(a, b, 10)
  write (*, '(11i7)') a
  a = 1
  call recurrence_reset(a, b, 10)
  write (*, '(11i7)') a
end program
