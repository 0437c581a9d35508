module sheet_mod
  implicit none
  private
  public :: nrow, ncol, set_cell, eval_cell, cellname, report, ncalls
  integer, parameter :: nrow = 4, ncol = 3
  character(len=40), save :: formula(nrow, ncol) = ' '
  real, save :: cache(nrow, ncol)
  logical, save :: done(nrow, ncol) = .false., busy(nrow, ncol) = .false.
  integer, save :: ncalls = 0
contains
  subroutine set_cell(ref, text)
    character(len=*), intent(in) :: ref, text
    integer :: r, c
    call parse_ref(ref, r, c)
    formula(r, c) = adjustl(text)
    done = .false.
  end subroutine set_cell

  subroutine parse_ref(ref, r, c)
    character(len=*), intent(in) :: ref
    integer, intent(out) :: r, c
    c = iachar(ref(1:1)) - iachar('A') + 1
    read(ref(2:), '(i3)') r
  end subroutine parse_ref

  function cellname(r, c) result(s)
    integer, intent(in) :: r, c
    character(len=3) :: s
    write(s, '(a1,i0)') achar(iachar('A') + c - 1), r
  end function cellname

  recursive function eval_cell(r, c) result(v)
    integer, intent(in) :: r, c
    real :: v
    ncalls = ncalls + 1
    if (done(r, c)) then
      v = cache(r, c)
      return
    end if
    if (busy(r, c)) then
      v = -huge(v)
      return
    end if
    busy(r, c) = .true.
    v = eval_expr(trim(formula(r, c)))
    busy(r, c) = .false.
    cache(r, c) = v
    done(r, c) = .true.
  end function eval_cell

  recursive function eval_expr(s) result(v)
    character(len=*), intent(in) :: s
    real :: v
    integer :: k, r, c, r2, c2, i, j
    character(len=3) :: fn
    if (len(s) == 0) then
      v = 0
      return
    end if
    k = scan(s, '+-', back=.true.)
    if (k > 1) then
      select case (s(k:k))
      case ('+')
        v = eval_expr(s(1:k-1)) + eval_term(s(k+1:))
      case ('-')
        v = eval_expr(s(1:k-1)) - eval_term(s(k+1:))
      end select
    else
      v = eval_term(s)
    end if
  contains
    recursive function eval_term(t) result(w)
      character(len=*), intent(in) :: t
      real :: w
      integer :: m
      m = scan(t, '*/', back=.true.)
      if (m > 0) then
        if (t(m:m) == '*') then
          w = eval_term(t(1:m-1)) * eval_atom(t(m+1:))
        else
          w = eval_term(t(1:m-1)) / eval_atom(t(m+1:))
        end if
      else
        w = eval_atom(t)
      end if
    end function eval_term
    recursive function eval_atom(a) result(w)
      character(len=*), intent(in) :: a
      real :: w
      integer :: colon, ios
      if (verify(a(1:1), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') == 0 .and. index(a, '(') == 0) then
        call parse_ref(a, r, c)
        w = eval_cell(r, c)
      else if (index(a, '(') == 4) then
        fn = a(1:3)
        colon = index(a, ':')
        call parse_ref(a(5:colon-1), r, c)
        call parse_ref(a(colon+1:len(a)-1), r2, c2)
        select case (fn)
        case ('SUM')
          w = 0
          do j = c, c2
            do i = r, r2
              w = w + eval_cell(i, j)
            end do
          end do
        case ('MAX')
          w = -huge(w)
          do j = c, c2
            do i = r, r2
              w = max(w, eval_cell(i, j))
            end do
          end do
        case default
          w = 0
        end select
      else
        read(a, *, iostat=ios) w
        if (ios /= 0) w = 0
      end if
    end function eval_atom
  end function eval_expr

  subroutine report()
    integer :: r, c
    character(len=12) :: cells(ncol)
    do r = 1, nrow
      do c = 1, ncol
        if (formula(r, c) == ' ') then
          cells(c) = '           .'
        else
          write(cells(c), '(f12.2)') eval_cell(r, c)
        end if
      end do
      write(*, '(a3,3a12)') cellname(r, 1), cells
    end do
  end subroutine report
end module sheet_mod
