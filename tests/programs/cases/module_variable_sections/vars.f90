! Result bounds and lengths of module procedures that read sections of the
! module's INTEGER arrays (whole ones too), components of elements of its
! structure arrays and LEN_TRIM of substrings of its CHARACTER named-constant elements whose
! bounds are not constants; the caller, in another file, reads the
! variables' current values.
module vars
  implicit none
  type inner_t
    integer :: n
  end type
  type cfg_t
    integer :: n
    real :: x
    type(inner_t) :: s
  end type
  integer :: dims(4) = (/ 2, 3, 4, 5 /)
  integer :: grid(0:2, 3) = reshape((/ 1, 2, 3, 4, 5, 6, 7, 8, 9 /), (/ 3, 3 /))
  type(cfg_t) :: cfg(3) = (/ cfg_t(1, 0.5, inner_t(2)), cfg_t(3, 1.5, inner_t(4)), cfg_t(5, 2.5, inner_t(6)) /)
  type(cfg_t) :: table(2, 2)
  character(len=6), parameter :: names(3) = (/ 'ab  cd', 'efgh  ', '      ' /)
  character(len=3), parameter :: pairs(2, 2) = reshape((/ 'a b', 'cd ', ' e ', 'fgh' /), (/ 2, 2 /))
contains
  function head(n) result(r)
    integer, intent(in) :: n
    integer :: r(sum(dims(1:n)))
    r = n
  end function
  function strided(n) result(r)
    integer, intent(in) :: n
    integer :: r(sum(dims(n::2)) + maxval(dims(:n)))
    r = 0
  end function
  function whole() result(r)
    integer :: r(count(dims > 2) + maxval(grid))
    r = -1
  end function
  function column(k) result(r)
    integer, intent(in) :: k
    integer :: r(sum(grid(1:, k)))
    r = k
  end function
  function picked(i) result(r)
    integer, intent(in) :: i
    integer :: r(cfg(i)%n + cfg(i)%s%n)
    r = i
  end function
  function cell(i, j) result(r)
    integer, intent(in) :: i, j
    character(len=table(i, j)%n) :: r
    r = repeat('z', len(r))
  end function
  function clipped(i, k) result(r)
    integer, intent(in) :: i, k
    character(len=len_trim(names(i)(1:k))) :: r
    r = names(i)
  end function
  function tail(i, k) result(r)
    integer, intent(in) :: i, k
    character(len=len_trim(names(i)(k:))) :: r
    r = names(i)(k:)
  end function
  function inside(i, j, k, m) result(r)
    integer, intent(in) :: i, j, k, m
    character(len=len_trim(pairs(i, j)(k:m))) :: r
    r = pairs(i, j)(k:)
  end function
end module
