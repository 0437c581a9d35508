module life_board
  implicit none
  private
  public :: neighbours, step, render, population_by_row, place, bounding_box, age_update
contains
  function neighbours(b, torus) result(nb)
    logical, intent(in) :: b(:,:)
    logical, intent(in) :: torus
    integer :: nb(size(b,1), size(b,2))
    integer :: iv(size(b,1), size(b,2))
    integer :: di, dj
    iv = merge(1, 0, b)
    nb = 0
    do dj = -1, 1
      do di = -1, 1
        if (di == 0 .and. dj == 0) cycle
        if (torus) then
          nb = nb + cshift(cshift(iv, di, dim=1), dj, dim=2)
        else
          nb = nb + eoshift(eoshift(iv, di, dim=1), dj, dim=2)
        end if
      end do
    end do
  end function neighbours

  function step(b, torus) result(nxt)
    logical, intent(in) :: b(:,:), torus
    logical :: nxt(size(b,1), size(b,2))
    integer :: nb(size(b,1), size(b,2))
    nb = neighbours(b, torus)
    where (b)
      nxt = nb == 2 .or. nb == 3
    elsewhere
      nxt = nb == 3
    end where
  end function step

  subroutine age_update(b, age)
    logical, intent(in) :: b(:,:)
    integer, intent(inout) :: age(:,:)
    where (b)
      age = age + 1
    elsewhere (age > 0)
      age = -1
    elsewhere
      age = 0
    end where
  end subroutine age_update

  subroutine render(b)
    logical, intent(in) :: b(:,:)
    character(len=size(b,2)) :: row
    integer :: i, j
    do i = 1, size(b,1)
      do j = 1, size(b,2)
        row(j:j) = merge('#', '.', b(i,j))
      end do
      print '(2x,a)', row
    end do
  end subroutine render

  function population_by_row(b) result(p)
    logical, intent(in) :: b(:,:)
    integer :: p(size(b,1))
    p = count(b, dim=2)
  end function population_by_row

  subroutine place(b, pattern, i0, j0)
    logical, intent(inout) :: b(:,:)
    character(len=*), intent(in) :: pattern(:)
    integer, intent(in) :: i0, j0
    integer :: i, j
    do i = 1, size(pattern)
      do j = 1, len(pattern(i))
        if (pattern(i)(j:j) == 'O') b(i0+i-1, j0+j-1) = .true.
      end do
    end do
  end subroutine place

  subroutine bounding_box(b, lo, hi)
    logical, intent(in) :: b(:,:)
    integer, intent(out) :: lo(2), hi(2)
    integer :: idx(size(b,1)), jdx(size(b,2)), k
    idx = (/ (k, k = 1, size(b,1)) /)
    jdx = (/ (k, k = 1, size(b,2)) /)
    lo = 0; hi = 0
    if (.not. any(b)) return
    lo(1) = minval(pack(idx, any(b, dim=2)))
    hi(1) = maxval(pack(idx, any(b, dim=2)))
    lo(2) = minval(pack(jdx, any(b, dim=1)))
    hi(2) = maxval(pack(jdx, any(b, dim=1)))
  end subroutine bounding_box
end module life_board
