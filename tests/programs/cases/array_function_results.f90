! Functions whose array results have constant bounds: each reference gets
! the caller's area, which the function fills element by element.
program array_function_results
  integer :: k
  k = 5
  print *, squares(k)
  print *, squares(2), squares(3)
  print *, table(2.0)
  call show(k)
  call show(9)
  print *, '[', words(k), ']'
contains
  function squares(n)
    integer :: n, i
    integer :: squares(0:3)
    do i = 0, 3
      squares(i) = n + i * i
    end do
  end function
  function table(x)
    real :: x
    real :: table(2, 3)
    integer :: i, j
    do j = 1, 3
      do i = 1, 2
        table(i, j) = x * i + j
      end do
    end do
  end function
  subroutine show(m)
    integer :: m
    print *, flags(m), m
  end subroutine
  function flags(m)
    integer :: m
    logical :: flags(3)
    flags(1) = m > 1
    flags(2) = m > 7
    flags(3) = mod(m, 2) == 1
    if (m > 8) return
    flags(3) = .false.
  end function
  function words(n)
    integer :: n
    character(len=5) :: words(3)
    words(1) = 'ab'
    words(2) = 'cdefg'
    words(3) = 'xyz'
    if (n > 2) words(1) = 'many'
  end function
end program
