module signal_kit
  implicit none
  type peak
    integer :: at
    real :: height
    character(len=4) :: kind
  end type peak
contains
  function moving_average(x, w) result(y)
    real, intent(in) :: x(:)
    integer, intent(in) :: w
    real :: y(size(x) - w + 1)
    integer :: i
    do i = 1, size(y)
      y(i) = sum(x(i:i+w-1)) / w
    end do
  end function moving_average
  function differences(x, w) result(y)
    real, intent(in) :: x(:)
    integer, intent(in) :: w
    real :: y(size(x) - w + 1)
    y = x(w:) - x(:size(x)-w+1)
  end function differences
  function filtered(f, x, w) result(y)
    interface
      function f(x, w) result(y)
        real, intent(in) :: x(:)
        integer, intent(in) :: w
        real :: y(size(x) - w + 1)
      end function f
    end interface
    real, intent(in) :: x(:)
    integer, intent(in) :: w
    real :: y(size(x) - w + 1)
    y = f(x, w)
  end function filtered
  character(len=6) function label_hi(x)
    real, intent(in) :: x
    write (label_hi, '(f6.2)') x
  end function label_hi
  function labelled(lab, x) result(s)
    character(len=*), external :: lab
    real, intent(in) :: x
    character(len=12) :: s
    s = '<' // lab(x) // '>'
  end function labelled
  real function total(x, m)
    real, intent(in) :: x(:)
    logical, intent(in), optional :: m(:)
    total = sum(x, mask=m)
  end function total
  integer function where_is(s, c, back)
    character(len=*), intent(in) :: s, c
    logical, intent(in), optional :: back
    where_is = index(s, c, back=back)
  end function where_is
  function find_peaks(x, thresh) result(p)
    real, intent(in) :: x(:), thresh
    type(peak), pointer :: p(:)
    integer :: i, n
    logical :: is_peak(size(x))
    is_peak = .false.
    do i = 2, size(x) - 1
      is_peak(i) = x(i) > x(i-1) .and. x(i) >= x(i+1) .and. x(i) > thresh
    end do
    n = count(is_peak)
    allocate(p(n))
    p%at = pack((/ (i, i = 1, size(x)) /), is_peak)
    p%height = x(p%at)
    where (p%height > 2 * thresh)
      p%kind = 'big'
    elsewhere
      p%kind = 'smal'
    end where
  end function find_peaks
end module signal_kit

program signal_report
  use signal_kit
  implicit none
  real :: x(20), m(16)
  type(peak), pointer :: pk(:), top
  integer :: i
  logical :: pos(20)
  do i = 1, 20
    x(i) = 3.0 * sin(0.7 * i) + 0.1 * i + merge(4.0, 0.0, i == 13)
  end do
  write (*, '(a,20f6.2)') 'x', x
  m(1:16) = filtered(moving_average, x, 5)
  write (*, '(a,16f6.2)') 'ma5', m
  write (*, '(a,i3,4f7.2)') 'diff size', size(filtered(differences, x, 3)), filtered(differences, x(1:6), 3)
  write (*, '(2a)') 'label ', labelled(label_hi, 3.14159)
  pos = x > 0
  write (*, '(a,2f8.3)') 'totals', total(x), total(x, pos)
  write (*, '(a,3i3)') 'where', where_is('a.b.c', '.'), where_is('a.b.c', '.', .true.), where_is('a.b.c', '.', .false.)
  pk => find_peaks(x, 1.0)
  write (*, '(a,i3)') 'peaks', size(pk)
  write (*, '(i4,f7.3,1x,a)') pk
  write (*, *) pk(1)
  top => pk(maxloc(pk%height, dim=1))
  write (*, '(a,i3,f7.3,1x,a)') 'top', top
  top%kind = 'TOP'
  write (*, '(5(a,1x))') pk%kind
  deallocate(pk)
  pk => find_peaks(x, 100.0)
  write (*, '(a,i3,l2)') 'none', size(pk), associated(pk)
  deallocate(pk)
end program signal_report
