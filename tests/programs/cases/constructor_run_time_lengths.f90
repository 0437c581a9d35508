! Array constructors of CHARACTER elements none of whose items has a
! constant length: substrings of variable bounds, concatenations of them,
! assumed-length dummies and their arrays, TRIM results, items in implied
! DOs (nested and zero-trip ones included), in output lists and as
! assumed-shape actuals.
program p
  character(3) c
  character(2) s(3)
  character(4) w(2), r(4)
  integer i, j, k, n
  c = 'xyz'
  k = 2
  s = (/ ('a' // c(i:i), i = 1, 3) /)
  print '(3a3)', s
  s = (/ c(k:k+1), c(1:k), c(k-1:k) /)
  print '(3a3)', s
  w = (/ (c(i:i) // c(k:3) // c(i:i), i = 2, 3) /)
  print '(2a5)', w
  r = (/ ((c(i:i) // c(j:j), i = 1, 2), j = 2, 3) /)
  print '(4(1x, a))', r
  print '(3a3)', (/ (c(i:i+1), i = 1, k) /)
  n = 0
  call count((/ (c(i:i), i = 1, n) /))
  n = -3
  call count((/ (c(i:i+1), i = 1, n) /))
  call show((/ (c(i:i) // c(i:i), i = 1, 3) /))
  call pair('hello', 'world')
  call pair('', '')
  call arrays((/ 'ab', 'cd' /), (/ 'ef', 'gh', 'ij' /))
  call trims('ab  ', 'cd  ')
contains
  subroutine show(a)
    character(*) a(:)
    print '(2i3, 6(1x, a))', len(a), size(a), a
  end subroutine
  subroutine count(a)
    character(*) a(:)
    print '(i3)', size(a)
  end subroutine
  subroutine pair(x, y)
    character(*) x, y
    character(12) t(3)
    t = (/ x, y, y(1:len(x)) /)
    print '(3a7)', t
    call show((/ x, y /))
    call show((/ x // y, y // x /))
  end subroutine
  subroutine arrays(x, y)
    character(*) x(:), y(:)
    call show((/ x, y(2:3) /))
    call show((/ y(3), x, (y(i), i = 1, 2) /))
    call show((/ (x(i)(1:1) // y(i), i = 1, 2) /))
    call show((/ (y(i) // 'q', i = 1, 2) /))
  end subroutine
  subroutine trims(x, y)
    character(*) x, y
    call show((/ trim(x), trim(y) /))
    call show((/ (/ x, y /), (/ y /) /))
  end subroutine
end
