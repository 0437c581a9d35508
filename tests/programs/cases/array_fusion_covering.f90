! Sections whose bounds are the declared ones name the array whole: an
! adjustable dummy's own bound, constant bounds, SIZE and UBOUND of an
! assumed-shape dummy. A bound the unit changes (by assignment, an
! internal READ, a function reference) makes a section of part of the
! array; shifted and overlapping sections keep their dependences.
module covering_parts
  implicit none
contains
  subroutine adjustable(x, y, z, m)
    integer m
    real x(:), y(m), z(:)
    y(1:m) = x + 1.0
    z = y(1:m) * 2.0
  end subroutine

  subroutine fixed(x, w, z)
    real x(:), w(10), z(:)
    w(1:10) = 3.0
    w(1:5) = x + w(6:10)
    z = w(1:5) - 1.0
  end subroutine

  subroutine assumed(x, y, z)
    real x(:), y(:), z(:)
    y(1:size(y)) = x * 3.0
    z = y(:ubound(y, 1)) + x
  end subroutine

  subroutine assigned(x, y, z, m)
    integer m
    real x(:), y(m), z(:)
    m = m - 1
    y = x + 1.0
    z = y(1:m) * 2.0
    m = m + 1
  end subroutine

  subroutine read_in(x, y, z, m)
    integer m, k
    real x(:), y(m), z(:)
    character(8) :: text
    k = m
    write (text, '(i3)') m - 2
    read (text, *) m
    y = x - 1.0
    z = y(1:m) * 2.0
    m = k
  end subroutine

  subroutine by_function(x, y, z, m)
    integer m, k
    real x(:), y(m), z(:)
    interface
      integer function lower(j)
        integer j
      end function
    end interface
    k = lower(m)
    y = x + 2.0
    z = y(1:m) * 2.0
    m = k
  end subroutine

  subroutine shifted(y, z, m)
    integer m
    real y(m), z(m)
    y(2:m) = y(1:m-1) + 1.0
    z(1:m) = y(1:m) * 2.0
  end subroutine

  subroutine crossed(y, z, m)
    integer m
    real y(m), z(m)
    z(1:m-1) = y(2:m) + 1.0
    y(1:m) = z(1:m) * 2.0
  end subroutine
end module

integer function lower(j)
  integer j
  lower = j
  j = j - 1
end function

program array_fusion_covering
  use covering_parts
  real :: x(6), y(6), z(8), w(10)
  integer :: i, n
  do i = 1, 6
    x(i) = i
  end do
  n = 6
  y = 0.0
  z = -1.0
  call adjustable(x, y, z(2:7), n)
  print '(8f7.1)', y, z
  w = 0.0
  call fixed(x(1:5) * 2.0, w, z(1:5))
  print '(10f7.1)', w
  print '(8f7.1)', z
  z = -1.0
  call assumed(x, y, z(3:8))
  print '(8f7.1)', y, z
  do n = 6, 4, -1
    z = -1.0
    y = 0.0
    call assigned(x(1:n), y, z(1:n - 1), n)
    print '(8f7.1)', y, z
    z = -1.0
    call read_in(x(1:n), y, z(1:n - 2), n)
    print '(8f7.1)', y, z
    z = -1.0
    call by_function(x(1:n), y, z(1:n - 1), n)
    print '(8f7.1)', y, z
  end do
  y = x
  call shifted(y, z, 6)
  print '(8f7.1)', y, z
  y = x
  call crossed(y, z, 6)
  print '(8f7.1)', y, z
end program
