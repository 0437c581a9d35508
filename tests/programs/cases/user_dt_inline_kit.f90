! Small procedures that call each other inside one module, and internal
! procedures that read and write their host's variables: the calls
! inline expansion takes (derived-type, OPTIONAL, array, POINTER and
! CHARACTER dummies, functions in expressions, calls in loops).
module shape_kit
  implicit none
  type rect
    real :: x0 = 0.0, y0 = 0.0, w = 1.0, h = 1.0
  end type rect
  type stats
    integer :: n = 0
    real :: sum_area = 0.0, max_area = -1.0
  end type stats
contains
  real function area(r)
    type(rect), intent(in) :: r
    area = r%w * r%h
  end function area

  logical function overlaps(a, b)
    type(rect), intent(in) :: a, b
    overlaps = a%x0 < b%x0 + b%w .and. b%x0 < a%x0 + a%w .and. &
               a%y0 < b%y0 + b%h .and. b%y0 < a%y0 + a%h
  end function overlaps

  subroutine grow(r, dw, dh)
    type(rect), intent(inout) :: r
    real, intent(in) :: dw
    real, intent(in), optional :: dh
    r%w = r%w + dw
    if (present(dh)) then
      r%h = r%h + dh
    else
      r%h = r%h + dw
    end if
  end subroutine grow

  subroutine account(s, r)
    type(stats), intent(inout) :: s
    type(rect), intent(in) :: r
    real :: a
    a = area(r)
    s%n = s%n + 1
    s%sum_area = s%sum_area + a
    if (a > s%max_area) s%max_area = a
  end subroutine account

  function union_box(a, b) result(u)
    type(rect), intent(in) :: a, b
    type(rect) :: u
    u%x0 = min(a%x0, b%x0)
    u%y0 = min(a%y0, b%y0)
    u%w = max(a%x0 + a%w, b%x0 + b%w) - u%x0
    u%h = max(a%y0 + a%h, b%y0 + b%h) - u%y0
  end function union_box

  subroutine fill(v, first, step)
    real, intent(out) :: v(:)
    real, intent(in) :: first
    real, intent(in), optional :: step
    integer :: i
    real :: d
    d = 1.0
    if (present(step)) d = step
    do i = 1, size(v)
      v(i) = first + (i - 1) * d
    end do
  end subroutine fill

  subroutine label(r, s)
    type(rect), intent(in) :: r
    character(len=*), intent(out) :: s
    write (s, '("[",f0.1,",",f0.1," ",f0.1,"x",f0.1,"]")') r%x0, r%y0, r%w, r%h
  end subroutine label

  subroutine survey(rs, s, n_over)
    type(rect), intent(inout) :: rs(:)
    type(stats), intent(out) :: s
    integer, intent(out) :: n_over
    integer :: i, j
    type(rect) :: u
    character(len=40) :: txt
    n_over = 0
    do i = 1, size(rs)
      call account(s, rs(i))
      do j = i + 1, size(rs)
        if (overlaps(rs(i), rs(j))) n_over = n_over + 1
      end do
    end do
    u = rs(1)
    do i = 2, size(rs)
      u = union_box(u, rs(i))
    end do
    call label(u, txt)
    write (*, '(a,a,f8.2)') 'union ', trim(txt), area(u)
    do i = 1, size(rs)
      if (mod(i, 2) == 0) then
        call grow(rs(i), 0.5)
      else
        call grow(rs(i), -0.25, dh=1.0)
      end if
    end do
  end subroutine survey

  real function sum_ptr(p)
    real, pointer :: p(:)
    sum_ptr = 0.0
    if (associated(p)) sum_ptr = sum(p)
  end function sum_ptr

  real function pointer_total(a)
    real, target, intent(in) :: a(:)
    real, pointer :: p(:)
    nullify(p)
    pointer_total = sum_ptr(p)
    p => a(2:)
    pointer_total = pointer_total + sum_ptr(p)
  end function pointer_total
end module shape_kit

program inline_kit
  use shape_kit
  implicit none
  type(rect) :: rs(5)
  type(stats) :: st
  integer :: i, nov, hits
  real :: xs(6), scale
  real, target :: tv(5)
  character(len=40) :: txt

  do i = 1, 5
    rs(i) = rect(real(i) * 1.5, real(mod(i, 3)), real(i), 2.0)
  end do
  call survey(rs, st, nov)
  write (*, '(a,i0,a,f8.2,a,f8.2,a,i0)') 'n ', st%n, ' sum ', st%sum_area, ' max ', &
       st%max_area, ' overlaps ', nov
  do i = 1, 5
    call label(rs(i), txt)
    write (*, '(2x,a)') trim(txt)
  end do
  call fill(xs, 1.0)
  write (*, '(a,6f6.2)') 'fill ', xs
  call fill(xs(2:6:2), 10.0, step=-2.5)
  write (*, '(a,6f6.2)') 'fill ', xs
  tv = (/ 1.0, 2.0, 3.0, 4.0, 5.0 /)
  write (*, '(a,f6.2)') 'ptr total', pointer_total(tv)

  scale = 2.0
  hits = 0
  do i = 1, 6
    call note(xs(i))
  end do
  write (*, '(a,6f7.2,a,i0)') 'scaled', xs, ' hits ', hits
  write (*, '(a,f8.3)') 'host poly', poly(0.5) + poly(-1.0)
contains
  subroutine note(x)
    real, intent(inout) :: x
    x = x * scale
    if (x > 5.0) hits = hits + 1
    scale = scale + 0.25
  end subroutine note
  real function poly(t)
    real, intent(in) :: t
    poly = scale * t * t + real(hits) * t + xs(1)
  end function poly
end program inline_kit
