module optional_pass
  implicit none
contains
  real function masked_max(a, m)
    real, intent(in) :: a(:)
    logical, intent(in), optional :: m(:)
    masked_max = maxval(a, mask=m)
  end function masked_max

  real function summed(a, m)
    real, intent(in) :: a(:, :)
    logical, intent(in), optional :: m(:, :)
    summed = sum(a, mask=m) + product(a(1, :), mask=m(1, :))
  end function summed

  subroutine show(label, width, prec)
    character(len=*), intent(in) :: label
    integer, intent(in), optional :: width, prec
    integer :: w, p
    w = 8
    p = 2
    if (present(width)) w = width
    if (present(prec)) p = prec
    write (*, '(a, 2i3)') label, w, p
  end subroutine show

  subroutine relay(label, width, prec)
    character(len=*), intent(in) :: label
    integer, intent(in), optional :: width, prec
    call show(label, prec=prec, width=width)
  end subroutine relay

  real function first_of(a, back)
    real, intent(in) :: a(:)
    logical, intent(in), optional :: back
    integer :: k
    k = 1
    if (present(back)) then
      if (back) k = size(a)
    end if
    first_of = a(k)
  end function first_of

  integer function sel(i, j, k)
    integer, intent(in) :: i
    integer, intent(in), optional :: j, k
    sel = i
    if (present(j)) sel = sel + 10 * j
    if (present(k)) sel = sel + 100 * k
  end function sel
end module optional_pass

program optional_arguments
  use optional_pass
  implicit none
  real :: a(6), b(2, 3)
  logical :: m(6)
  integer :: i
  a = (/ 3.0, -1.0, 7.0, 2.0, 9.0, -5.0 /)
  m = a < 5.0
  write (*, '(a, 2f6.1)') 'masked max ', masked_max(a), masked_max(a, m)
  b = reshape((/ (real(i), i = 1, 6) /), shape(b))
  write (*, '(a, f8.1)') 'summed ', summed(b, b > 1.5)
  call show('direct')
  call show('direct w', 12)
  call show('direct p', prec=5)
  call relay('relay none')
  call relay('relay w', width=3)
  call relay('relay p', prec=4)
  call relay('relay both', 1, 2)
  write (*, '(a, 2f6.1)') 'first ', first_of(a), first_of(a, back=.true.)
  write (*, '(a, 4i5)') 'sel ', sel(1), sel(1, 2), sel(1, k=3), sel(k=4, i=1, j=5)
  write (*, '(a, i3)') 'count all ', size(pack(a, .true.))
end program optional_arguments
